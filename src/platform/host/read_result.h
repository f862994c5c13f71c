// read_result.h — how a bounded read of a whole file ended (host_file.h), said apart so the
// host files' shared part (host_file_shared.h) needs no more of host_file.h.
#pragma once

namespace host {

enum class ReadResult { Ok, Missing, NotRegular, TooLarge, Failed };
// A word for the result, for messages: "ok", "missing", "not a regular file", "too large",
// "unreadable".
const char* readResultText(ReadResult result);

} // namespace host
