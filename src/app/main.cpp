#include "app/OrvaneApp.h"

int main() { return theApp.Run(); }
