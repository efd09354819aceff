// The date and time the program was built, as the compiler records them ("Mmm dd yyyy", "hh:mm:ss").
#pragma once

const char* builddate();
const char* buildtime();
