# Writes the schema texts into a C++ source, so that the upgrade creates tables
# from the same text that the templates are made of.
# Inputs: OUT (the .cpp), SQL_FILES (name=path entries separated by |).
set(body "// Generated from core/project/schema at build time.\n#include \"project/ProjectSchema.h\"\n\nnamespace ob::ProjectSchema {\n")
string(REPLACE "|" ";" entries "${SQL_FILES}")
foreach(pair IN LISTS entries)
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  file(READ "${path}" text)
  string(APPEND body "\nconst char* ${name}Text()\n{\n    return R\"obsql(${text})obsql\";\n}\n")
endforeach()
string(APPEND body "\n} // namespace ob::ProjectSchema\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
