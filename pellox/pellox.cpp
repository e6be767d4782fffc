#include "h1.hpp"
#include "h2.hpp"

int main() {
    h1::FuncA();
    h2::FuncB();
    return 0;
}
