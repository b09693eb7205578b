#include "app/run_main.h"

int main(int argc, char** argv) { return vorn::run_main(argc, argv); }
