// Standard output that cannot be written, a full disk or a closed descriptor, is an error of its own, as
// it is for any console tool: what quelm prints would be lost unseen, and the exit status would say all
// went well. A reader that closes the pipe still ends quelm with SIGPIPE at the write.
#pragma once

// True when a write to standard output has failed; it then says so on standard error, with the
// system's reason. Call it right after a write, while the reason is still the failed write's.
bool reportFailedOutput();
