// Opening a picture off the window's thread: the file read, its map and its
// terrain built into a document of its own, nothing the window shows
// touched; the window puts the result in place once it is ready.
#pragma once

#include <string>

#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

struct OpeningRequest {
    std::string path;
    // The document's settings with the values typed taken.
    TerrainSettings settings;
    // The view is lit: the face normals are made too.
    bool normals = false;
};

struct OpenedPicture {
    enum Outcome {
        Opened,
        Stopped,
        // The loader refused the file: message is its words, shown as they are.
        Unreadable,
        // The settings cannot be built over the picture: message is why; the
        // picture is not opened.
        Refused,
        // The map or the mesh could not be made: message is why; what was
        // shown is closed.
        Abandoned,
    } outcome = Stopped;
    std::string message;
    // Opened: the picture and its terrain, terrainLoaded 1. Abandoned: the
    // settings it was tried with, nothing else.
    TerrainDocument document;
    HeapArray<FaceNormal> normals;  // when asked and they fit
};

// Reads request's picture, its holes as the settings say, and builds its terrain with its settings
// (a georeferenced model's real relief as the height, full resolution's divisions), telling
// progress and stopping when it asks.
OpenedPicture OpenPictureOffThread(const OpeningRequest& request, WorkProgress* progress);
