-- The truth of a typeset page, from LuaTeX's own boxes: each page's lines
-- in the order they are shipped out (running head, body column by column,
-- footnotes, foot), a glyph as the characters it stands for (a ligature as
-- its letters, a small capital as its letter), glue as a space, a line
-- broken at a hyphen with its hyphen. Written to JOBNAME.truth, pages
-- separated by form feeds. Loaded by the preamble bench/pages writes.
local GLYPH, GLUE, HLIST, VLIST, DISC = node.id("glyph"), node.id("glue"), node.id("hlist"),
  node.id("vlist"), node.id("disc")
local out = io.open(tex.jobname .. ".truth", "w")

local function chars_of(n)
  local ids = fonts and fonts.hashes and fonts.hashes.identifiers
  local f = ids and ids[n.font]
  local c = n.char
  local d = f and f.characters and f.characters[c]
  if d and d.unicode then
    if type(d.unicode) == "number" then return utf8.char(d.unicode) end
    local s = {}
    for _, v in ipairs(d.unicode) do s[#s + 1] = utf8.char(v) end
    return table.concat(s)
  end
  if n.components then
    local s = {}
    for g in node.traverse_id(GLYPH, n.components) do s[#s + 1] = chars_of(g) end
    return table.concat(s)
  end
  local ff = font.getfont(n.font)
  if ff and ff.name and ff.name:match("^cmsy") and c == 0 then return "\u{2212}" end
  if c < 0xE000 or (c > 0xF8FF and c < 0xF0000) then return utf8.char(c) end
  return ""
end

local function has_vlist(head)
  for n in node.traverse(head) do
    if n.id == VLIST then return true end
    if n.id == HLIST and has_vlist(n.head) then return true end
  end
  return false
end

local function horizontal(head, acc)
  for n in node.traverse(head) do
    if n.id == GLYPH then
      acc[#acc + 1] = chars_of(n)
    elseif n.id == GLUE then
      if n.width > 0 or n.stretch > 0 then acc[#acc + 1] = " " end
    elseif n.id == HLIST then
      horizontal(n.head, acc)
    elseif n.id == DISC then
      local last = true
      local m = n.next
      while m do
        if m.id == GLYPH or m.id == HLIST or m.id == DISC then last = false break end
        m = m.next
      end
      if last then horizontal(n.pre, acc) else horizontal(n.replace, acc) end
    end
  end
end

local lines = {}
local vertical
local function line_box(n)
  if not has_vlist(n.head) then
    local acc = {}
    horizontal(n.head, acc)
    local s = table.concat(acc):gsub("%s+$", ""):gsub("^%s+", "")
    if s ~= "" then lines[#lines + 1] = s end
  else
    -- Boxes side by side: columns, each read in turn; or parts of one line
    -- (a running head's left and right), joined when none holds two lines.
    local outer, parts = lines, {}
    for c in node.traverse(n.head) do
      if c.id == VLIST or c.id == HLIST then
        lines = {}
        if c.id == VLIST then vertical(c.head) else line_box(c) end
        parts[#parts + 1] = lines
      end
    end
    lines = outer
    local single = true
    for _, p in ipairs(parts) do if #p > 1 then single = false end end
    if single then
      local s = {}
      for _, p in ipairs(parts) do if p[1] then s[#s + 1] = p[1] end end
      if #s > 0 then lines[#lines + 1] = table.concat(s, " ") end
    else
      for _, p in ipairs(parts) do for _, l in ipairs(p) do lines[#lines + 1] = l end end
    end
  end
end

vertical = function(head)
  for n in node.traverse(head) do
    if n.id == VLIST then vertical(n.head) elseif n.id == HLIST then line_box(n) end
  end
end

luatexbase.add_to_callback("pre_shipout_filter", function(head)
  lines = {}
  if head.id == VLIST then vertical(head.head) else line_box(head) end
  out:write(table.concat(lines, "\n"), "\n\f")
  out:flush()
  return true
end, "page truth")
