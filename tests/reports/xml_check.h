// A small well-formedness check of XML text, enough to tell that a browser or any XML reader
// takes a picture the report wrote: valid UTF-8, one root element, tags that match, quoted
// attributes without repeats, and only the predefined and numeric character references.
#pragma once
#include <map>
#include <string>
#include <vector>

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;  // values as written, references kept
    std::string text;                               // the character data directly inside it
};

// Returns "" when the text is well-formed, else what is wrong and where; fills `elements`
// with every element in document order.
std::string check_xml(const std::string& text, std::vector<XmlElement>* elements);
