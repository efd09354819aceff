/*
 * Returns the build date and time that the compiler embeds here.
 */
#include "platform/buildstamp.h"

const char* builddate() { return __DATE__; }
const char* buildtime() { return __TIME__; }
