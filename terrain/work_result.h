// How a piece of the core's long work ended.
#pragma once

enum class WorkResult {
    Done,
    // The input cannot give what was asked (a map without values, a file
    // that is no picture); nothing was made.
    Refused,
    // Memory ran out; nothing was made.
    NoMemory,
    // Its WorkProgress asked it to stop; nothing was made.
    Stopped,
};
