// The commands that fight opponents named on the command line or configured: single battles and
// win rates. Each reads its arguments from the current command line.
#pragma once

// "t" and "ti": the user against one opponent, shown action by action.
void cmdSingleBattle(bool interactive);

// "vt" and "vti": two opponents against each other, shown action by action.
void cmdVersusBattle(bool interactive);

void cmdB();
void cmdVb();
void cmdBnpc();
void cmdBpc();
