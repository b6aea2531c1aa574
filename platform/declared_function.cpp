#include "platform/declared_function.h"

#include <string>

#include "platform/program_text.h"
#include "platform/system_library.h"

namespace lirvo {
namespace {

constexpr char kMissingFunctionFormat[] = "无法找到指定DLL库文件“%s”中的输出命令“%s”";
constexpr UINT kMissingFunctionExitCode = 1;

std::string FunctionLabel(const char* function) {
    if (IS_INTRESOURCE(function)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(function));
    return function;
}

// Library and function names are plain ASCII; widened unit by unit.
std::wstring Widened(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

FARPROC ResolveDeclaredFunction(const char* library, const char* function) {
    // Every library named here is the system's own.
    HMODULE module = LoadSystemLibrary(Widened(library).c_str());
    FARPROC address = module ? ::GetProcAddress(module, function) : nullptr;
    if (!address) StopForMissingFunction(library, function);
    return address;
}

void StopForMissingFunction(const char* library, const char* function) {
    const std::string name = FunctionLabel(function);
    std::string message(sizeof(kMissingFunctionFormat) + std::char_traits<char>::length(library) + name.size(), '\0');
    const int length = ::wsprintfA(message.data(), kMissingFunctionFormat, library, name.c_str());
    message.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    // The message is the program's own text: Chinese on every system.
    ::MessageBoxW(nullptr, WideFromProgramText(message).c_str(), nullptr, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    ::ExitProcess(kMissingFunctionExitCode);
}

}  // namespace lirvo
