// The modes the command line chooses; the test harness receives its own mode's value unchanged.
#pragma once

enum : int { RunEngine = 0, RunEpd = 1, RunBookmake = 2, RunBench = 8, RunMirror = 16, RunRegress = 32 };
