// Process set-up of the engine mode: the output stream mode and the interrupt signal.
#pragma once

// Standard output without a buffer, through stdio and through std::cout: every write reaches the
// interface at once.
void set_unbuffered_stdout();

// xboard sends SIGINT to the engine (also while it thinks); on POSIX its default action would end the
// program, so it is ignored. Does nothing on Windows.
void ignore_sigint();
