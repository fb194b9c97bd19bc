// The commands that run the worker threads: the attribute searches "anpc", "apc" and "al", and "rank".
// Each reads its arguments from the current command line.
#pragma once

// The best build against every configured NPC or PC, printed as a PC record to paste into the
// configuration, then its table of win rates.
void cmdAnpc();
void cmdApc();

// "al <Rank> <MU2> <ZHU2> <DENG2> <SHOU2> <YU2> <HAO2>": the build with the best profit per 100 AP.
void cmdAl();

void cmdRank();
