// The replacement program the Mendrel tests ship on their patch medium: a program of this
// machine that says which version it is.
#include <cstdio>

int main() {
    std::puts("new");
    return 0;
}
