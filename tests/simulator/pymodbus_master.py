#!/usr/bin/python3
"""Checks klem-sim against an independent Modbus master: pymodbus in ASCII framing.

Usage: pymodbus_master.py PATH_TO_KLEM_SIM
Starts `klem-sim --pty --id 5`, talks to it over the pseudo-terminal with pymodbus (2.x or
3.x), then runs a debug session on a program klem-sim scans: start, suspend, single steps,
a breakpoint, operand read and edit. Exits 0 when every answer is right, 1 when one is not,
77 when pymodbus is missing.
"""
import inspect
import os
import subprocess
import sys
import tempfile
import time

SKIP = 77

try:
    try:  # pymodbus 3.x
        from pymodbus.client import ModbusSerialClient
        from pymodbus.framer.ascii_framer import ModbusAsciiFramer
        CLIENT_ARGS = {"framer": ModbusAsciiFramer}
    except ImportError:  # pymodbus 2.x
        from pymodbus.client.sync import ModbusSerialClient
        CLIENT_ARGS = {"method": "ascii"}
except ImportError:
    print("pymodbus is not installed")
    sys.exit(SKIP)

DEVICE_ID = 5
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def connect(path):
    # A pseudo-terminal ignores the line settings; the framing is what is checked here.
    client = ModbusSerialClient(port=path, baudrate=115200, bytesize=8, parity="N",
                                stopbits=1, timeout=2, retries=0, **CLIENT_ARGS)
    if not client.connect():
        failures.append(f"cannot open {path}")
        return None, {}
    # The device id keyword is `slave` in pymodbus 3.x and `unit` in 2.x.
    key = "slave" if "slave" in inspect.signature(client.read_coils).parameters else "unit"
    return client, {key: DEVICE_ID}


def end(sim):
    sim.stdin.close()
    try:
        sim.wait(timeout=5)
    except subprocess.TimeoutExpired:
        sim.kill()
        failures.append("klem-sim did not end with its standard input")


# Instruction indices: 0 LD X0, 1 CJ P1, 2 LDI X0, 3 INC D0, 4 P 1, 5 INC D1, 6 END.
PROGRAM = "LD\tX0\nCJ\tP1\nLDI\tX0\nINC\tD0\nP\t1\nINC\tD1\nEND\n"


def debug_session(klem_sim):
    with tempfile.NamedTemporaryFile("w", suffix=".il", delete=False) as program:
        program.write(PROGRAM)
    sim = subprocess.Popen([klem_sim, "--pty", "--id", str(DEVICE_ID), "--run", "--program",
                            program.name], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           text=True)
    try:
        client, to = connect(sim.stdout.readline().strip())
        if client is None:
            return

        def index():
            return client.read_input_registers(0x6100, 1, **to).registers[0]

        def step():
            client.write_coil(0x6102, True, **to)
            client.write_coil(0x6101, False, **to)
            return index()

        def read_operand(letter, number):
            client.write_coil(0x6002, False, **to)
            client.write_register(0x6000, ord(letter), **to)
            client.write_register(0x6001, number, **to)
            client.write_coil(0x6000, True, **to)
            return (client.read_discrete_inputs(0x6000, 1, **to).bits[0],
                    client.read_input_registers(0x6002, 3, **to).registers)

        client.write_coil(0x6100, True, **to)  # START_DEBUG
        client.write_coil(0x6101, True, **to)  # DEBUG_SUSPEND_PROG
        check("session and suspension", client.read_discrete_inputs(0x6100, 2, **to).bits[:2],
              [True, True])
        check("suspended before instruction 0", index(), 0)
        check("single steps through the program and END",
              [step() for _ in range(8)], [1, 2, 3, 4, 5, 6, 0, 1])
        check("still suspended", client.read_discrete_inputs(0x6101, 1, **to).bits[0], True)
        # A breakpoint on INC D1, then resume: the scans run up to it.
        client.write_register(0x6201, 5, **to)
        client.write_coil(0x6201, True, **to)
        client.write_coil(0x6102, False, **to)
        client.write_coil(0x6101, False, **to)
        suspended = False
        for _ in range(100):
            suspended = client.read_discrete_inputs(0x6101, 1, **to).bits[0]
            if suspended:
                break
            time.sleep(0.01)
        check("stopped at the breakpoint", (suspended, index()), (True, 5))
        count = read_operand("D", 0)
        check("operand read: no error, D0 counted", (count[0], count[1][0] > 0), (False, True))
        check("unknown operand kind", read_operand("Q", 0)[0], True)
        client.write_coil(0x6002, False, **to)
        client.write_register(0x6000, ord("D"), **to)
        client.write_register(0x6001, 7, **to)
        client.write_registers(0x6002, [0xFFFB, 0xFFFF], **to)  # -5, low register first
        client.write_register(0x6004, 0, **to)
        client.write_coil(0x6001, True, **to)
        check("operand edit", read_operand("D", 7), (False, [0xFFFB, 0xFFFF, 0]))
        client.write_coil(0x6100, False, **to)
        check("session ended", client.read_discrete_inputs(0x6100, 2, **to).bits[:2],
              [False, False])
        client.close()
    finally:
        end(sim)
        os.unlink(program.name)


def main():
    sim = subprocess.Popen([sys.argv[1], "--pty", "--id", str(DEVICE_ID)],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        client, to = connect(sim.stdout.readline().strip())
        if client is None:
            return 1

        check("identification", client.read_input_registers(0x8001, 2, **to).registers, [3, 0])
        check("write acceleration", client.write_register(0x5004, 300, **to).isError(), False)
        check("acceleration", client.read_holding_registers(0x5004, 1, **to).registers, [300])
        check("write maximum speed 70000, low register first",
              client.write_registers(0x5000, [0x1170, 0x0001], **to).isError(), False)
        check("maximum speed", client.read_holding_registers(0x5000, 2, **to).registers,
              [0x1170, 0x0001])
        check("write breakpoint activity", client.write_coil(0x6201, True, **to).isError(), False)
        check("breakpoint activity", client.read_coils(0x6200, 4, **to).bits[:4],
              [False, True, False, False])
        check("run/stop", client.read_discrete_inputs(0xF001, 1, **to).bits[:1], [False])
        missing = client.read_holding_registers(0x1234, 1, **to)
        check("missing register", (missing.isError(), getattr(missing, "exception_code", None)),
              (True, 2))
        out_of_range = client.write_register(0x5004, 0, **to)
        check("value out of range",
              (out_of_range.isError(), getattr(out_of_range, "exception_code", None)), (True, 3))
        client.close()
    finally:
        end(sim)
    debug_session(sys.argv[1])
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
