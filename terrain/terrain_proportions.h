// How much ground the terrain covers, and how high a model stands at its
// real scale.
#pragma once

// Half the terrain's extent along X (the picture's width) and Z (its
// height), in model units; the default square runs from -50 to 50.
struct TerrainExtent {
    double halfX = 50.0;
    double halfZ = 50.0;
};

// The extent that keeps width : height (both > 0): the longer side spans
// -50 to 50 and the shorter its share of 100 around 0. Anything else gives
// the square.
TerrainExtent ProportionalExtent(double width, double height);

// The maximum height that shows a relief of `relief` metres over ground of
// groundWidth x groundHeight metres in its real proportions, the longer side
// spanning 100 units, times exaggeration. 0 when the ground has no extent.
double TrueScaleHeight(double relief, double groundWidth, double groundHeight, double exaggeration);

struct PictureImage;
// The extent of a loaded picture's terrain: the square, or with keepAspect
// its proportions (a georeferenced model's by its ground, else by its pixels).
TerrainExtent PictureExtent(const PictureImage& picture, bool keepAspect);
