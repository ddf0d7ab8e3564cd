// Kelvarion: starts the window system, then the program.
#include <cstdio>

#include "shell/main_window.h"

int main(int argc, char** argv) {
    if (!platform::StartWindowSystem(argc, argv)) {
        std::fputs(
            "kelvarion : aucun affichage graphique n'est disponible (la variable DISPLAY est-elle "
            "définie ?).\nPour convertir une image en modèle 3D sans fenêtre, utilisez "
            "kelvarion-convert.\n",
            stderr);
        return 1;
    }
    return RunProgram();
}
