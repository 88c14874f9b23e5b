// The entry point of one program: PROGRAM_NAMESPACE and PROGRAM_ENTRY name its run
// function, set per program when it is built.
#include "programs/standard_output.h"

namespace PROGRAM_NAMESPACE {
int PROGRAM_ENTRY();
}

int main() {
  hold_closed_standard_output();
  return PROGRAM_NAMESPACE::PROGRAM_ENTRY();
}
