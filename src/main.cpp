/*
 * Hands the process to RunGame, whose result becomes the exit code.
 */
#include "screens/entrance/start.h"

int main(int argc, char* argv[]) {
    return sorobina::RunGame(argc, argv);
}
