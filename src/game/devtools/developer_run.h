#pragma once

namespace skerwind {

/// A run started with "--dev": it has the developer console and the developers' keys. Without
/// it none of them exists.
namespace DeveloperRun {

/// Whether the command line asks for one.
bool IsOn();
/// Makes the developer tools of the run, once.
void Start();

}  // namespace DeveloperRun

}  // namespace skerwind
