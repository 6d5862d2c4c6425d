#include <cstdio>
int main() { std::puts("halvexctl: not yet"); return 1; }
