// Entry point of a census program; which one is set when it is built.
namespace CENSUS_PROGRAM {
int census_run();
}

int main() { return CENSUS_PROGRAM::census_run(); }
