#define CMD_GAIN	300	// Gain of the amplifier
#define CMD_POWER	70000	// Power, id past 16 bits
