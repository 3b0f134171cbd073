#pragma once
// Gives freed heap pages back to the system. Called after a big picture's pixels are freed
// (a decoded sheet is megabytes): glibc would otherwise keep them for later allocations,
// and a game that has let a sheet go should look smaller from outside too. Nothing is
// changed for the rest of the process' allocations.
namespace velmora {

void trimHeap();

}  // namespace velmora
