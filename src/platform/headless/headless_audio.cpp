// headless_audio.cpp — sound capture of the headless backend. The speaker renderer fills it in.
#include "platform/headless/headless.h"

namespace headless {

void audioOpen() {}
void audioClose() {}

} // namespace headless
