#!/usr/bin/python3
"""A third-party Modbus slave for the link's tests: pymodbus (Debian's python3-pymodbus, 3.0) in
ASCII framing, serving device 1 on a pseudo-terminal.

Usage: pymodbus_slave.py
Prints the pseudo-terminal's slave path as the first line of its output and serves until its
standard input ends. Exits 77 when pymodbus is missing.

Every request is framed, decoded and answered by pymodbus, as its serial server does it: its
datastore answers the reads and writes, its request classes refuse what they refuse (01 for an
unknown function, 02 for an address outside the store, 03 for a count out of range), and a
datastore that fails gives 04. Two holding registers are answered out of shape on purpose:
0x5041 with one register whatever the count asked, 0x5042 with more data than its byte count
says (both with a correct LRC).
"""
import logging
import os
import select
import sys
import tty

SKIP = 77

try:
    from pymodbus.datastore import ModbusSequentialDataBlock, ModbusSlaveContext
    from pymodbus.factory import ServerDecoder
    from pymodbus.framer.ascii_framer import ModbusAsciiFramer
    from pymodbus.pdu import ModbusExceptions
    from pymodbus.register_read_message import (ReadHoldingRegistersRequest,
                                                ReadHoldingRegistersResponse)
    from pymodbus.utilities import computeLRC
except ImportError:
    print("pymodbus is not installed", file=sys.stderr)
    sys.exit(SKIP)

logging.disable(logging.CRITICAL)  # pymodbus logs every refusal it gives; they are meant

DEVICE_ID = 1
FAILING = 0x5040
SHORT = 0x5041
LONG = 0x5042


class FailingBlock(ModbusSequentialDataBlock):
    """Holding registers whose store fails at one address."""

    def getValues(self, address, count=1):
        if address <= FAILING < address + count:
            raise IOError("the store failed")
        return super().getValues(address, count)


def context():
    # zero_mode: addresses as they are on the wire.
    return ModbusSlaveContext(
        co=ModbusSequentialDataBlock(0x6200, [False] * 16),
        di=ModbusSequentialDataBlock(0xF000, [False, True] + [False] * 14),
        hr=FailingBlock(0x5000, [0x5000 + 0x11 * i for i in range(0x50)]),
        ir=ModbusSequentialDataBlock(0x8001, [3, 0, 2, 0, 1, 0, 1, 0, 1, 1]),
        zero_mode=True)


def frame(pdu):
    """A frame of raw bytes with their LRC, as pymodbus computes it."""
    body = bytes(pdu)
    return b":" + body.hex().upper().encode() + b"%02X\r\n" % computeLRC(body)


def answer(request, store, framer):
    if isinstance(request, ReadHoldingRegistersRequest) and request.address == SHORT:
        response = ReadHoldingRegistersResponse(store.getValues(3, SHORT, 1))
    elif isinstance(request, ReadHoldingRegistersRequest) and request.address == LONG:
        values = store.getValues(3, LONG, request.count)
        data = b"".join(v.to_bytes(2, "big") for v in values) + b"\x12\x34"
        return frame(bytes([DEVICE_ID, 3, 2 * request.count]) + data)
    else:
        try:
            response = request.execute(store)
        except Exception:  # pylint: disable=broad-except
            response = request.doException(ModbusExceptions.SlaveFailure)
    response.unit_id = request.unit_id
    return framer.buildPacket(response)


def main():
    master, slave = os.openpty()
    tty.setraw(slave)
    print(os.ttyname(slave), flush=True)
    store = context()
    framer = ModbusAsciiFramer(ServerDecoder())
    replies = []
    stdin_open = True
    while stdin_open:
        ready, _, _ = select.select([master, sys.stdin], [], [])
        if sys.stdin in ready and not sys.stdin.readline():
            stdin_open = False
        if master in ready:
            data = os.read(master, 4096)
            framer.processIncomingPacket(data, replies.append, unit=[DEVICE_ID], single=False)
            for request in replies:
                os.write(master, answer(request, store, framer))
            replies.clear()
    os.close(slave)
    os.close(master)
    return 0


if __name__ == "__main__":
    sys.exit(main())
