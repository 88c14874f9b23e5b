// Entry point of allroutes.
namespace allroutes {
int run();
}

int main() { return allroutes::run(); }
