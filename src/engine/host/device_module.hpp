#pragma once
// The desktop's device libraries (the window and its GL, the sound device, the desktop's
// notifications) are built into modules of their own, libtharvos_NAME.so, and opened only when
// the game first needs them: a headless run never loads them, and the window's first frame does
// not wait for the sound library and its codecs. Tests and benchmarks link the same code in.
#include <string>
#include <string_view>

namespace tharvos {

// The address of `entry` in module `name`, found next to the executable or in the folder it is
// installed in; null, with `error` set to one line, when it cannot be had.
void* device_module_entry(std::string_view name, const char* entry, std::string& error);

// `linked_in` where the program has the module's code in it (its weak declaration is then
// defined), the module's own entry otherwise.
template <typename Function>
Function* device_entry(Function* linked_in, std::string_view name, const char* entry, std::string& error) {
    if (linked_in) return linked_in;
    return reinterpret_cast<Function*>(device_module_entry(name, entry, error));
}

}  // namespace tharvos
