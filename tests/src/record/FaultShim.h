// The fault seam's controls (FaultShim.cpp): a program linked with it has
// every write, sync, rename and link of its own counted and one of them
// failed on request.
#pragma once

// Starts counting the calls from nothing; the at-th call from now (from 1)
// fails with error, and none does for at 0.
void FaultStart(long at, int error);
// Stops counting; how many calls were counted since FaultStart.
long FaultStop();
