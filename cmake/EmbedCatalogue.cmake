# Turns the section files under CONTENT_DIR into one C++ source (OUTPUT) that serves them as
# UTF-16 literals. Each file holds a section's lines after the opening CR LF CR LF, one line per
# line of the file; the last line is followed by one line feed, which is not part of the text.
cmake_minimum_required(VERSION 3.25)

set(topics I II III IV V VI VII VIII IX X XI XII XIII XIV XV)
set(kinds Definition Examination TreatmentMeasures InpatientDuration TreatmentRequirements)

set(cases "")
foreach(topic IN LISTS topics)
    foreach(kind IN LISTS kinds)
        set(file "${CONTENT_DIR}/${topic}/${kind}.txt")
        if(NOT EXISTS "${file}")
            if(kind STREQUAL "Definition" AND (topic STREQUAL "II" OR topic STREQUAL "III"))
                continue()
            endif()
            message(FATAL_ERROR "Missing section file ${file}")
        endif()
        file(READ "${file}" text)
        if(text MATCHES "\r")
            message(FATAL_ERROR "${file}: carriage return in a section file; keep LF line ends")
        endif()
        string(LENGTH "${text}" length)
        if(length GREATER 0)
            math(EXPR last "${length} - 1")
            string(SUBSTRING "${text}" ${last} 1 tail)
            if(NOT tail STREQUAL "\n")
                message(FATAL_ERROR "${file}: the last line must end with a line feed")
            endif()
            string(SUBSTRING "${text}" 0 ${last} text)
        endif()
        string(REPLACE "\\" "\\\\" text "${text}")
        string(REPLACE "\"" "\\\"" text "${text}")
        string(REPLACE "\n" "\\r\\n\"\n            u\"" text "${text}")
        string(APPEND cases "    case key(TopicId::${topic}, SectionKind::${kind}):\n        return u\"${text}\"sv;\n")
    endforeach()
endforeach()

set(source "// Generated from catalogue/content by cmake/EmbedCatalogue.cmake; edit the text files.
#include \"tavremik/catalogue.h\"

namespace tavremik {
namespace {
using namespace std::string_view_literals;

constexpr int key(TopicId topic, SectionKind kind)
{
    return topicNumber(topic) * 8 + static_cast<int>(kind);
}
}  // namespace

std::u16string_view embeddedSectionBody(TopicId topic, SectionKind kind)
{
    switch (key(topic, kind)) {
${cases}    default:
        return {};
    }
}

}  // namespace tavremik
")
file(WRITE "${OUTPUT}.tmp" "${source}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
