// Entry point of k6paths.
namespace k6paths {
int run();
}

int main() { return k6paths::run(); }
