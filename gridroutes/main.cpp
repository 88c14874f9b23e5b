// Entry point of gridroutes.
namespace gridroutes {
int run();
}

int main() { return gridroutes::run(); }
