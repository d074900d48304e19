// Start/stop latch: X0 starts, X1 stops, Y0 holds the state.
LD	X0
OR	Y0
ANI	X1
OUT	Y0

// While running, a rising edge of X2 moves the motor forward by 200 steps.
LD	Y0
ANDP	X2
DMOV	K200	D372
MOV	K1	D374
MOV	K1	D376
SPIN

// Y1 is on while the motor moves (bit 5 of its status).
LD&	D371	H20
OUT	Y1
END
