# Players who fall into the void land back on the islet.
tp @a[y=-64,dy=40] @s
