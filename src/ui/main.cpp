// arbolith: the desktop program.

#include "ui/start_up.h"

int main(int argc, char** argv) { return arbolith::RunDesktop(argc, argv); }
