#include <cstdio>

int main() {
  std::puts("ringfall");
  return 0;
}
