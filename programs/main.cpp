// The entry point of one program: PROGRAM_NAMESPACE and PROGRAM_ENTRY name its run
// function, set per program when it is built.
namespace PROGRAM_NAMESPACE {
int PROGRAM_ENTRY();
}

int main() { return PROGRAM_NAMESPACE::PROGRAM_ENTRY(); }
