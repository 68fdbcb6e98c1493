# Runs cmake/EmbedCatalogue.cmake (EMBED_SCRIPT) on a small content folder under WORK_DIR: once as
# it is, then once for each fault below, which must stop the build with a message naming the file.
cmake_minimum_required(VERSION 3.25)

set(content "${WORK_DIR}/content")

function(write_fixture)
    file(REMOVE_RECURSE "${content}")
    file(WRITE "${content}/IV/Topic.txt"
         "tab \"Целиакия  \"\ncombine \"Целиакия \"\narticle \"Целиакия\"\ntitle \"ЦЕЛИАКИЯ\"\n"
         "classification \"IV.Международная классификация болезней (МКБ-10)\"\n"
         "classification \"1.Целиакия; \"спру\"\"\n")
    file(WRITE "${content}/IV/Examination.txt" "          Обследование\n\n          а; б  \n")
    file(WRITE "${content}/tables/Coagulation.txt" "caption \"Система свёртываемости крови\"\n      ЗАГОЛОВОК\n    \n")
endfunction()

function(embed result output)
    execute_process(COMMAND ${CMAKE_COMMAND} -DCONTENT_DIR=${content} -DOUTPUT=${WORK_DIR}/embedded.cpp
                            -P ${EMBED_SCRIPT}
                    RESULT_VARIABLE status ERROR_VARIABLE messages)
    # CMake wraps its messages; the test looks for words, not for line breaks.
    string(REGEX REPLACE "[ \n]+" " " messages "${messages}")
    set(${result} "${status}" PARENT_SCOPE)
    set(${output} "${messages}" PARENT_SCOPE)
endfunction()

write_fixture()
embed(status messages)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the fixture does not embed: ${messages}")
endif()
file(READ "${WORK_DIR}/embedded.cpp" generated)
# Semicolons, quotes and the spaces at the ends of lines and values come through whole.
foreach(expected
        "u\"Целиакия  \"sv"
        "u\"1.Целиакия; \\\"спру\\\"\"sv"
        "u\"          а; б  \"sv"
        "u\"\\r\\n\\r\\n\"\n     u\"      ЗАГОЛОВОК\\r\\n\"\n            u\"    \"sv")
    string(FIND "${generated}" "${expected}" at)
    if(at LESS 0)
        message(FATAL_ERROR "the generated source lacks ${expected}")
    endif()
endforeach()

# Each fault: the file to write (relative to the content folder), its text ("" removes it), and
# the words the message must hold.
set(faults
    "IV/Topic.txt|<remove>|IV has no Topic.txt"
    "IV/Topic.txt|tab \"a\"\ncombine \"d\"\narticle \"b\"\ntitle \"c\"\n|IV/Topic.txt: the classification label needs at least one"
    "IV/Topic.txt|tab \"a\"\ncombine \"d\"\ntitle \"c\"\n|IV/Topic.txt: expected article"
    "IV/Topic.txt|tab \"a\"\narticle \"b\"\ntitle \"c\"\n|IV/Topic.txt: expected combine"
    "IV/Topic.txt|tab \"a\narticle \"b\"\n|IV/Topic.txt: expected tab"
    "IV/Examination.txt|          Обсле\rдование\n|IV/Examination.txt: a carriage return inside a line"
    "IV/Examination.txt|          Обследование|IV/Examination.txt: the last line must end with a line feed"
    "tables/Coagulation.txt|caption Система\n      ЗАГОЛОВОК\n|tables/Coagulation.txt: expected caption")
foreach(fault IN LISTS faults)
    string(REPLACE "|" ";" parts "${fault}")
    list(GET parts 0 file)
    list(GET parts 1 text)
    list(GET parts 2 words)
    write_fixture()
    if(text STREQUAL "<remove>")
        file(REMOVE "${content}/${file}")
    else()
        file(WRITE "${content}/${file}" "${text}")
    endif()
    embed(status messages)
    if(status EQUAL 0)
        message(SEND_ERROR "${file} (${words}): the embed step accepted it")
    elseif(NOT messages MATCHES "${words}")
        message(SEND_ERROR "${file}: expected a message with \"${words}\"; found: ${messages}")
    endif()
endforeach()
