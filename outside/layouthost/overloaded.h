// A visitor of a variant put together from lambdas, one for each kind it holds.
#pragma once

namespace layouthost {

template <typename... Kinds>
struct Overloaded : Kinds... {
    using Kinds::operator()...;
};
// Spelled out for compilers without deduction from aggregate initialisation (clang 14).
template <typename... Kinds>
Overloaded(Kinds...) -> Overloaded<Kinds...>;

}  // namespace layouthost
