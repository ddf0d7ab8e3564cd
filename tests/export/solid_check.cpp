/*
 * Turns a binary STL or a 3MF file back into a list of triangles held by position, and measures
 * such lists. Both readers leave the read flag false on failure, so callers look at it before the
 * rest. ExpectClosedSolid takes the triangles of either format, reports problems as test failures
 * and returns what it measured. TerrainVolumeAbove supplies the volume to compare with, from the
 * grid alone. CountBodies takes the same kind of list, and the functions share no state.
 */
#include "tests/export/solid_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "Model/COM/NMR_DLLInterfaces.h"

StlFile ReadStl(const std::string& path) {
    StlFile stl;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (bytes.size() < 84) {
        return stl;
    }
    stl.header.assign(bytes.data(), 80);
    std::uint32_t count;
    std::memcpy(&count, bytes.data() + 80, 4);
    // 84 bytes of header and count, then 50 per triangle: 2 triangles make exactly 184. Checking
    // this first keeps the loop inside the buffer whatever the count says.
    if (bytes.size() != 84 + std::size_t{50} * count) {
        return stl;
    }
    for (std::uint32_t t = 0; t < count; ++t) {
        const char* record = bytes.data() + 84 + std::size_t{50} * t;
        float values[12];
        // Copied, not cast: the second record starts at byte 134, no multiple of 4, so a float
        // pointer there would be misaligned.
        std::memcpy(values, record, sizeof values);
        stl.normals.push_back({values[0], values[1], values[2]});
        stl.triangles.push_back({Vertex{values[3], values[4], values[5]},
                                 Vertex{values[6], values[7], values[8]},
                                 Vertex{values[9], values[10], values[11]}});
        stl.attributesZero = stl.attributesZero && record[48] == 0 && record[49] == 0;
    }
    stl.read = true;
    return stl;
}

// Adds two upright prisms per cell, each half the cell's area times the mean of its three corner
// heights. Corners on the diagonal count twice: in a cell of area 1 with h10 = 3 and the others 0,
// quads gives 0.5 * 3 / 3 = 0.5, triangles 0.5 * 6 / 3 = 1.
double TerrainVolumeAbove(const TerrainMesh& mesh, int divisionsX, int divisionsZ, bool quads,
                          double bottom) {
    const int w = divisionsZ + 1;
    // iz runs fastest: with divisionsZ = 3, w is 4 and point (2, 1) has index 9.
    const auto h = [&](int ix, int iz) { return double{mesh.points[ix * w + iz].y} - bottom; };
    double volume = 0.0;
    for (int ix = 0; ix < divisionsX; ++ix) {
        for (int iz = 0; iz < divisionsZ; ++iz) {
            const TerrainPoint& a = mesh.points[ix * w + iz];
            const TerrainPoint& d = mesh.points[(ix + 1) * w + iz + 1];
            const double half = (double{d.x} - a.x) * (double{d.z} - a.z) / 2.0;
            const double h00 = h(ix, iz), h10 = h(ix + 1, iz), h01 = h(ix, iz + 1),
                         h11 = h(ix + 1, iz + 1);
            const double sum = quads ? (h00 + h10 + h11) + (h00 + h11 + h01)
                                     : (h00 + h10 + h01) + (h10 + h11 + h01);
            volume += half * sum / 3.0;
        }
    }
    return volume;
}

namespace {

using Vector = std::array<double, 3>;

Vector Difference(const Vertex& a, const Vertex& b) {
    return {double{a[0]} - b[0], double{a[1]} - b[1], double{a[2]} - b[2]};
}

Vector Cross(const Vector& u, const Vector& v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// -0 and 0 are one position.
Vertex Welded(const Vertex& v) { return {v[0] + 0.0f, v[1] + 0.0f, v[2] + 0.0f}; }

}  // namespace

// The first pass finds the lowest Z, which the second needs to tell bottom from top. The second
// numbers the positions, adds up volume and area, sorts triangles into bottom, wall and top, and
// records directed edges, which are matched at the end. An empty list returns zeroed facts.
SolidFacts ExpectClosedSolid(const std::vector<Triangle>& triangles,
                             const ExpectedSolid& expected) {
    SolidFacts facts;
    EXPECT_EQ(static_cast<std::int64_t>(triangles.size()), expected.triangles);
    if (triangles.empty()) {
        return facts;
    }
    std::map<Vertex, int> numbers;
    std::map<std::pair<int, int>, int> edges;
    facts.bottom = triangles[0][0][2];
    facts.lowestTop = INFINITY;
    for (const Triangle& t : triangles) {
        for (const Vertex& v : t) {
            facts.bottom = std::min(facts.bottom, v[2]);
        }
    }
    // Relative to a point of the bottom, so that far heights do not cancel.
    const Vertex origin{0.0f, 0.0f, facts.bottom};
    // Cast to float because corners are compared with the sides exactly, and the file holds
    // floats.
    const auto halfX = static_cast<float>(expected.halfX),
               halfZ = static_cast<float>(expected.halfZ);
    const std::vector<float> sides = expected.sides.size() == 4
                                         ? expected.sides
                                         : std::vector<float>{-halfX, halfX, -halfZ, halfZ};
    double topArea = 0.0;
    int faults = 0;
    for (const Triangle& t : triangles) {
        int index[3];
        for (int i = 0; i < 3; ++i) {
            // A new position gets the next free number and a known one keeps its own, so the map's
            // size counts the distinct positions.
            index[i] =
                numbers.try_emplace(Welded(t[i]), static_cast<int>(numbers.size())).first->second;
        }
        const Vector a = Difference(t[0], origin), b = Difference(t[1], origin),
                     c = Difference(t[2], origin);
        // Left unscaled: its length is twice the triangle's area, and n[2] twice the area seen
        // from above.
        const Vector n = Cross(Difference(t[1], t[0]), Difference(t[2], t[0]));
        // Signed volume of the tetrahedron between origin and the triangle. Over a closed surface
        // the parts outside the solid cancel, and outward winding makes the sum positive.
        facts.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                         a[2] * (b[0] * c[1] - b[1] * c[0])) /
                        6.0;
        facts.area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2.0;
        const bool flat =
            t[0][2] == facts.bottom && t[1][2] == facts.bottom && t[2][2] == facts.bottom;
        // All three corners must share one side. A vertical triangle off the sides is therefore
        // taken for top, where its n[2] of 0 fails.
        const bool onSide = [&] {
            for (int axis = 0; axis < 2; ++axis) {
                for (const float s : {sides[2 * axis], sides[2 * axis + 1]}) {
                    if (t[0][axis] == s && t[1][axis] == s && t[2][axis] == s) return true;
                }
            }
            return false;
        }();
        if (index[0] == index[1] || index[1] == index[2] || index[0] == index[2] ||
            (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0)) {
            ++faults;
            ADD_FAILURE() << "a triangle without area";
        } else if (flat) {
            // The bottom faces down.
            if (!(n[2] < 0.0)) ADD_FAILURE() << "a bottom triangle faces up";
        } else if (onSide) {
            // A wall: vertical, its normal pointing away from the centre.
            const double out =
                n[0] * (double{t[0][0]} + t[1][0] + t[2][0] - 1.5 * (double{sides[0]} + sides[1])) +
                n[1] * (double{t[0][1]} + t[1][1] + t[2][1] - 1.5 * (double{sides[2]} + sides[3]));
            // out multiplies the normal by three times the wall's offset from the centre. With
            // sides 10 and 30, a wall at 30 gives 90 - 60 = 30, so n[0] must be positive.
            if (n[2] != 0.0 || !(out > 0.0)) ADD_FAILURE() << "a wall faces inward or leans";
        } else {
            // The top: a height field, so every piece faces up and, once
            // added, they cover the footprint exactly once.
            for (const Vertex& v : t) {
                facts.lowestTop = std::min(facts.lowestTop, v[2]);
            }
            if (!(n[2] > 0.0)) {
                ++faults;
                ADD_FAILURE() << "a top triangle folds over";
            }
            topArea += n[2] / 2.0;
        }
        // Edges follow the winding, so two neighbours that agree on the outside use their shared
        // edge once in each direction.
        for (int i = 0; i < 3 && faults < 10; ++i) {
            if (++edges[{index[i], index[(i + 1) % 3]}] == 2) {
                ++faults;
                ADD_FAILURE() << "an edge used twice in the same direction";
            }
        }
        // Ends the pass after ten counted faults, so that a badly broken solid does not flood the
        // log.
        if (faults >= 10) break;
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        if (reverse == edges.end() || reverse->second != count) {
            ADD_FAILURE() << "an edge without its opposite";
            break;
        }
    }
    EXPECT_EQ(static_cast<std::int64_t>(numbers.size()), expected.vertices);
    // 10000 for the default halves, which lets topArea be off by 0.01. The halves are used even
    // when sides is given, so both must describe the same size.
    const double footprint = 4.0 * expected.halfX * expected.halfZ;
    EXPECT_NEAR(topArea, footprint, footprint * 1e-6);
    EXPECT_LT(facts.bottom, facts.lowestTop);
    return facts;
}

namespace {

// Lets unique_ptr release lib3mf objects on every return path; unique_ptr skips the call for null.
struct Release {
    void operator()(NMR::PLib3MFBase* instance) const { NMR::lib3mf_release(instance); }
};
using Handle = std::unique_ptr<NMR::PLib3MFBase, Release>;

// Leaves the iterator at its end and does not release it. A failing call stops the count just as
// the end of the list does.
int CountOf(NMR::PLib3MFModelResourceIterator* iterator) {
    int count = 0;
    BOOL more = false;
    while (NMR::lib3mf_resourceiterator_movenext(iterator, &more) == LIB3MF_OK && more)
        ++count;
    return count;
}

}  // namespace

ThreeMfFile Read3mf(const std::string& path) {
    ThreeMfFile file;
    NMR::PLib3MFModel* model = nullptr;
    NMR::PLib3MFModelReader* reader = nullptr;
    // Each step up to reading the file needs the one before. A failure returns with read still
    // false, and the handles release what exists by then.
    if (NMR::lib3mf_createmodel(&model) != LIB3MF_OK) return file;
    const Handle modelHandle(model);
    if (NMR::lib3mf_model_queryreader(model, "3mf", &reader) != LIB3MF_OK) return file;
    const Handle readerHandle(reader);
    if (NMR::lib3mf_reader_readfromfileutf8(reader, path.c_str()) != LIB3MF_OK) return file;
    NMR::lib3mf_model_getunit(model, &file.unit);
    NMR::PLib3MFModelResourceIterator* iterator = nullptr;
    NMR::lib3mf_model_getobjects(model, &iterator);
    file.objects = CountOf(iterator);
    // Released by hand because the variable is used again for the mesh objects below.
    NMR::lib3mf_release(iterator);
    NMR::PLib3MFModelBuildItemIterator* items = nullptr;
    NMR::lib3mf_model_getbuilditems(model, &items);
    BOOL more = false;
    while (NMR::lib3mf_builditemiterator_movenext(items, &more) == LIB3MF_OK && more) {
        ++file.buildItems;
    }
    NMR::lib3mf_release(items);
    NMR::lib3mf_model_getmeshobjects(model, &iterator);
    const Handle iteratorHandle(iterator);
    while (NMR::lib3mf_resourceiterator_movenext(iterator, &more) == LIB3MF_OK && more) {
        ++file.meshObjects;
        NMR::PLib3MFModelResource* resource = nullptr;
        NMR::lib3mf_resourceiterator_getcurrent(iterator, &resource);
        const Handle resourceHandle(resource);
        DWORD vertexCount = 0, triangleCount = 0;
        NMR::lib3mf_meshobject_getvertexcount(resource, &vertexCount);
        NMR::lib3mf_meshobject_gettrianglecount(resource, &triangleCount);
        std::vector<NMR::MODELMESHVERTEX> vertices(vertexCount);
        std::vector<NMR::MODELMESHTRIANGLE> indices(triangleCount);
        NMR::lib3mf_meshobject_getvertices(resource, vertices.data(), vertexCount, nullptr);
        NMR::lib3mf_meshobject_gettriangleindices(resource, indices.data(), triangleCount, nullptr);
        NMR::PLib3MFPropertyHandler* handler = nullptr;
        NMR::lib3mf_meshobject_createpropertyhandler(resource, &handler);
        const Handle handlerHandle(handler);
        for (DWORD k = 0; k < triangleCount; ++k) {
            const NMR::MODELMESHTRIANGLE& t = indices[k];
            Triangle triangle;
            for (int i = 0; i < 3; ++i) {
                const float* p = vertices.at(t.m_nIndices[i]).m_fPosition;
                triangle[i] = {p[0], p[1], p[2]};
            }
            // The triangles of all mesh objects go into one list, in the mesh's own coordinates;
            // build items are counted but no transform is applied.
            file.triangles.push_back(triangle);
            NMR::MODELMESH_TRIANGLECOLOR_SRGB colour{};
            std::array<std::int64_t, 3> corners = {-1, -1, -1};
            if (handler != nullptr &&
                NMR::lib3mf_propertyhandler_getcolor(handler, k, &colour) == LIB3MF_OK) {
                for (int i = 0; i < 3; ++i) {
                    const NMR::MODELMESHCOLOR_SRGB& c = colour.m_Colors[i];
                    // Alpha 0 counts as no colour and keeps the -1. Red 255, green 128 and blue 0
                    // give 0xff8000.
                    if (c.m_Alpha != 0) corners[i] = c.m_Red << 16 | c.m_Green << 8 | c.m_Blue;
                }
            }
            // Added even when there is no colour, so that colours[i] belongs to triangles[i].
            file.colours.push_back(corners);
        }
    }
    file.read = true;
    return file;
}

// Bodies joined by edges, counted on positions as a slicer sees them.
int CountBodies(const std::vector<Triangle>& triangles) {
    // A disjoint-set forest: each triangle starts as its own body, and parents lead to the one
    // standing for the whole body.
    std::vector<int> parent(triangles.size());
    for (std::size_t i = 0; i < parent.size(); ++i)
        parent[i] = static_cast<int>(i);
    // Shortens the path while climbing: with 3 -> 2 -> 1 -> 0, root(3) points 3 at 1, then reaches
    // 0.
    const auto root = [&](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    std::map<std::pair<Vertex, Vertex>, int> owner;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            Vertex a = triangles[t][k], b = triangles[t][(k + 1) % 3];
            // Neighbours run along a shared edge in opposite directions; ordering the ends gives
            // both the same key.
            if (b < a) std::swap(a, b);
            // The first triangle on an edge owns it and later ones join its body, even when more
            // than two meet there. Sharing only a corner joins nothing.
            const auto [it, added] = owner.emplace(std::make_pair(a, b), static_cast<int>(t));
            if (!added) parent[root(static_cast<int>(t))] = root(it->second);
        }
    }
    std::set<int> roots;
    for (std::size_t t = 0; t < triangles.size(); ++t)
        roots.insert(root(static_cast<int>(t)));
    return static_cast<int>(roots.size());
}
