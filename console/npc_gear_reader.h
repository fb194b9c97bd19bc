// The NPC and gear records of the configuration file, and the NPC name token that the console's
// opponent parser shares.
//
// Every record reader (these two and readPlayer) notes the position where its record starts, skips
// comment lines before the record (moving that start past them), and on any failure, the end of the
// file included, goes back to the start and returns false. A section's record loop thus stops at the
// first token that begins no valid record and then reads that very token itself.
#pragma once

#include "console/config_source.h"
#include "engine/records.h"

// An NPC record: the name token, the level (1 or more) and the prefix count (0..4). Prints nothing.
bool readNonPlayer(ConfigSource& file, NonPlayer& npc);

// A gear record: "NONE" alone, or a gear name with its level (1 or more), four percentages (50..150)
// and the mystery flag (0 or 1). Prints nothing.
bool readGear(ConfigSource& file, Gear& gear);

// Parses an NPC name token: the type (MU, ..., LIU), then "_"-separated known prefixes, or for LIU
// its 16-character build code. Sets type to -1 and prefix to 0 first; false when the token names no
// NPC (type and prefix then mean nothing). Works in place: the token is cut at every "_" it examines.
bool getNpcRolePrefix(char* token, int& type, int& prefix);
