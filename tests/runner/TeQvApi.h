// Commands of the Qv unit type (test fixture).
#ifndef TE_QV_API_H
#define TE_QV_API_H

#define CMD_GAIN	12	// Gain in dB
#define CMD_MUTE	0x1F	// Mute on or off
#define CMD_NAME 40 // Channel name
#define CMD_LEVEL	41	//  Output level  
#define CMD_INPUT	7	// Input select
#define CMD_GAIN	99	// A second definition

#endif
