// The settings a battle reads. The console writes them, between commands only.
#pragma once

// Skill and critical ratings of both sides are reduced to reduceRateA / reduceRateB of their sum.
extern int reduceRateA;
extern int reduceRateB;

// Traces the inner steps of every battle: turn timing, defence rates, damage and healing.
extern bool debug;

// Auras the attribute search leaves out, shown with the user's statistics; always holds DI.
extern int auraFilter;
