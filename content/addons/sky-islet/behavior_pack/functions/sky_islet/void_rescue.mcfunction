# Players who fall into the void are lifted back up above the spot where they fell.
execute as @a[y=-64,dy=40] at @s run tp @s ~ 200 ~
