// The threads oneTBB may use, held to what the process can start: oneTBB
// ends the process when it cannot start a worker it wants, so it is never
// allowed more than were seen to start.
#pragma once

#include <cstddef>
#include <cstdint>

// What a thread costs in address space: its stack, and the malloc arena the
// C library reserves for it once it allocates (64 MiB on 64-bit systems).
constexpr std::size_t kWorkerStackBytes = std::size_t{4} << 20;
constexpr std::uint64_t kThreadArenaBytes = std::uint64_t{64} << 20;

// The most threads, the calling one among them (at least 1, at most cores),
// whose stacks and arenas fit in half of addressSpace (bytes the process may
// still map; the other half is left for the work), each with a stack of
// stackBytes.
std::size_t ThreadsInAddressSpace(std::uint64_t addressSpace, std::size_t cores,
                                  std::size_t stackBytes);

// Starts up to wanted - 1 threads with stacks of stackBytes, each waiting
// for the others, then ends them all; returns 1 + how many started. Never
// fails: a thread that cannot start only ends the count.
std::size_t ThreadsThatStart(std::size_t wanted, std::size_t stackBytes);

// Sets oneTBB's stack size and its parallelism to the threads the process
// can start now under its limits (cores, address space, processes), for the
// rest of the process, and starts its workers at once, while there is room
// for their stacks; returns that parallelism. Call it near the start of
// main, before any other use of oneTBB; later calls only return it. Later
// limits (global_control, arenas) may only lower the parallelism.
std::size_t StartThreadBudget();
