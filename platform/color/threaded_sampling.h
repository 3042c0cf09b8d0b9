// Engine transforms whose sampled table is filled on several threads.
//
// Making a transform that folds its whole chain into one fine table spends nearly all its time
// evaluating the chain at every node of the table, one node after the other. Here the engine's
// pipeline optimisation is replaced, in an engine context of its own, by one that evaluates the
// same pipeline at the same nodes with the same rounding, spread over threads, so that the table
// holds the same numbers and the transform converts exactly as the engine's own would. A first
// stage of curves, which sees only the grid's few input values on each channel, runs once per
// value instead of once per node, and curves that give back their input are passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace color {

/// Makes an engine transform in the given engine context (null: the default one) with the
/// given lcms2 flags; null when the engine cannot link the profiles.
using EngineMaker = std::function<void*(void* context, std::uint32_t flags)>;

/// The transform `make(nullptr, flags)` gives, for `flags` that ask for a table
/// (cmsFLAGS_FORCE_CLUT) with a given number of grid points (cmsFLAGS_GRIDPOINTS) and no white
/// fix-up (cmsFLAGS_NOWHITEONWHITEFIXUP), its table sampled on several threads. When the threaded
/// sampling cannot take the transform's pipeline (other flags, a chain that folds away, floating
/// point samples), the transform is made as asked instead.
void* makeWithThreadedSampling(const EngineMaker& make, std::uint32_t flags);

/// The same, where `identity` holds what besides the flags decides the transform's pipeline (the
/// profiles' contents and the intents): a table sampled for the same identity and flags among the
/// last kKeptTables, whatever the row layouts it was made for, is taken again instead of being
/// sampled anew, so that the side of a chain that stays is not made again while the other side
/// changes, nor a table again for rows of another depth.
void* makeWithThreadedSampling(const EngineMaker& make, std::uint32_t flags,
                               std::span<const std::byte> identity);

/// Tables kept for taking again: as many as the transforms of the longest chain a preview makes
/// (source into proof, proof into printer, printer into display, and the image into RGB before
/// them), so that a preview made again, as every redraw makes it, takes its whole chain.
inline constexpr std::size_t kKeptTables = 4;

/// How many tables this process has sampled by evaluating their pipelines (not taken again).
std::size_t sampledTableCount();

}  // namespace color
