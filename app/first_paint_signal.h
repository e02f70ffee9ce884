// A line for a program that waits for this one to come up: when the
// environment names a file descriptor in TARVELLO_FIRST_PAINT_FD, the floor's
// first paint writes "painted\n" to it and closes it. The start-up benchmark
// times the program with it; without the variable nothing is bound.
#pragma once

class wxWindow;

void SignalFirstPaintWhenAsked(wxWindow& floor);
