// What the board tests share, all from the test support: the position bundle set from FEN, the
// catchers of standard output and the field-wise comparison of the position records.
#pragma once
#include "capture.h"
#include "records.h"
#include "testposition.h"
