// Entry point of treepath.
namespace treepath {
int run();
}

int main() { return treepath::run(); }
