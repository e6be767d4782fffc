#include "platform/line.hpp"

int main() {
    platform::WriteLine("consumer", 1LL);
    return 0;
}
